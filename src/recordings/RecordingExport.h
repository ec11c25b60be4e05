#pragma once

#include "PlaybackTarget.h"
#include "RecordingFiles.h"
#include "export/frmExport.h"

// What the player offers for export: every minute of the recording it shows, the half-hour of
// list entry `entry` (0-based; -1 for none, then the first) preset.
ExportChoice RecordingExportChoice(const PlaybackTarget& target, const QList<RecordingFile>& files,
                                   int entry);

// The minute a file covers, from its time stamp.
QDateTime MinuteOf(const RecordingFile& file);
