#pragma once

#include <QString>

// The display-name rule applied before a name goes to the service. False when the name contains
// a forbidden character, or when, without its surrounding spaces, it has more than maxBytes / 2
// characters (maxBytes counts two bytes a character); the reason has then been shown to the
// user. An empty name passes.
bool CheckName(const QString& text, int maxBytes);
