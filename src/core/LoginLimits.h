#pragma once

// Lengths of the login fields: company ID (without the system-kind code), user ID, password.
inline constexpr int kCompanyIdLength = 10;
inline constexpr int kUserIdLength = 6;
inline constexpr int kLoginPasswordLength = 4;
// The stored company ID starts with the three-character system-kind code.
inline constexpr int kSystemCodeLength = 3;
// Length of each password field of the password change.
inline constexpr int kPasswordChangeLength = 10;
