#pragma once

#include <QString>

// The rules a user's new ID, password and name must meet before they go to the service.

// True when every character is an ASCII digit (full-width digits are not) and, unless length is
// 0, there are exactly length of them. An empty text passes only with length 0.
bool IsDigits(const QString& text, int length);

// The checks of the edit screen, in order: no field empty (without surrounding spaces), the ID
// six digits and the password four (as typed, so spaces around them fail), the name by the
// display-name rule. The first failure is shown; false then.
bool ValidateUserEdit(const QString& userId, const QString& password, const QString& name);
