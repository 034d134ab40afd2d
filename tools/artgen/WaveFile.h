// Encodes a stereo signal as a complete WAVE file: PCM, 16 bits, two channels, 44 100 Hz.
#pragma once

#include "tools/artgen/Sound.h"

#include <QByteArray>

QByteArray encodeWave(const StereoSignal &signal);
