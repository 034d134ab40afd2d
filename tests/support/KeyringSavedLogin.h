// "Quorvel.dat" as a save with a desktop keyring leaves it: the e-mail, an empty password
// cell, "Y". The password itself is in the keyring (or, in a test, nowhere).
#pragma once

#include "session/CellTable.h"
#include "session/GridFile.h"

#include <QString>

inline bool WriteKeyringSavedLogin(const QString &email)
{
    CellTable table;
    table.resize(3, 1);
    table.setCell(0, 0, email);
    table.setCell(2, 0, QStringLiteral("Y"));
    return SaveGridFile(table, QStringLiteral("Quorvel.dat"));
}
