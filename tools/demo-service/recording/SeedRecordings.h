#pragma once

#include <filesystem>

namespace demo {

class Database;
class RecordingStore;

// The demo company's finished recordings, recorded by its cameras in the past: a timer recording
// of 65 minutes from hh:30 with two minutes in which the camera gave no picture, a short timer
// recording, and a weekday recording of two weeks. Drawing them takes seconds, so they are made
// once per build into a folder of their own, and a new data folder gets links to (or copies of)
// those files.

// Draws the recordings into dir (emptied first) as the cameras of the seed script would have
// recorded them. Needs a QGuiApplication.
void makeSeedRecordings(const std::filesystem::path& seedFile, const std::filesystem::path& dir);

// Gives a database the seed script just filled the finished recordings: their booking rows and
// their minutes, with the files from the folder makeSeedRecordings made. Throws when the folder
// lacks a file.
void seedRecordings(Database& db, RecordingStore& store, const std::filesystem::path& dir);

} // namespace demo
