// Kinds and states of an archive extraction.
#pragma once

enum class ExtractionMode {
    Install, // into a game folder that is normally missing
    Update   // over an existing game folder, which stays playable if the update fails
};

enum class ExtractionState {
    Idle,
    Checking,   // central directory under check; nothing written yet
    Extracting, // writing into the staging folder
    Placing,    // moving the staged files into the game folder
    Succeeded,
    Failed,     // staging removed, game folder untouched; the job's Failure() says why
    Cancelled
};
