// The plan of a game job in the tests: Game.zip from <origin>/files/ into <root>/Temp,
// extracted into <root>/Games/Game, without retries and with generous time-outs.
#pragma once

#include "library/GameJob.h"

#include <QString>

GameJobPlan GameJobTestPlan(GameJobKind kind, const QString &origin, const QString &authorityFile,
                            const QString &root);
