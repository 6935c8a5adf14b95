#pragma once

// Where a test finds the build's files, and the private folder it runs in.

#include <string>

std::string buildFolder();
std::string sampleDataFolder();

// An empty temporary folder that is the current folder, and holds the user's data folder, for as long as it lives.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    std::string path;
};

// Keeps the process away from the desktop: no display, no sound card, no keyring and no network.
void isolateFromDesktop();
