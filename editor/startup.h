#pragma once

namespace startup {

// Registers the windows' forms and the icon, titles and initialises the
// application, and creates the main window and then the About window.
void startUp();

// Undoes the modules in reverse order and destroys the windows.
void shutDown();

} // namespace startup
