#pragma once

#include "LoadLocalRecordings.h"
#include "export/frmExport.h"

#include <optional>

// What the local library offers for export: the recording's minutes, the whole recording preset;
// nothing, with the reason, when its folder has no index the recorder made.
std::optional<ExportChoice> LocalExportChoice(const LocalRecording& recording, QString& error);
