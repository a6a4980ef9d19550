#pragma once

// Registers the title's hooks with the game manager's setters; defined by the
// title, called by the application object's constructor.
void appInitHook();
