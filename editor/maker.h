#pragma once

// The maker's notice: the status bar shows it at start and after every open,
// and the About dialog shows it under the program's name.
inline constexpr char MakersNotice[] = "© 2026 Bellwick Tools";
