// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Prompter;
class CuePlayer;
class Launcher;
class RandomSource;
class PrintService;
class Speaker;

// The platform services a window uses; owned by whoever builds the window (main or a test).
struct Services {
    Prompter* prompter = nullptr;
    CuePlayer* cues = nullptr;
    Launcher* launcher = nullptr;
    RandomSource* random = nullptr;
    PrintService* printer = nullptr;
    // Where none is given, nothing is said.
    Speaker* speaker = nullptr;
};
