#pragma once

#include <QString>

// The data file of kind (e.g. "NO2") the client wrote in the program folder, gUserId + "_" + kind
// + ".xml", stored by FTP under the same name in the company's folder "/xml/" + gCid of the FTP
// server gServer, with the account of the settings file. gBusy is set for the transfer and
// cleared on every way out; the window keeps running meanwhile. True when the file was stored;
// a failure shows nothing (the caller reports it).
bool UploadXmlFile(const QString& kind);

// The local file of kind: program folder + "/" + gUserId + "_" + kind + ".xml".
QString LocalXmlFilePath(const QString& kind);
