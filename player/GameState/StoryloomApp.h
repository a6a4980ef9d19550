#pragma once
#include "CAppInterface.h"

struct InputMessage;
class StoryloomGameState;

extern StoryloomGameState* g_pGameStates;

// The book title's hooks into the game manager.
namespace Storyloom {
// False, with one line on standard error, when "Root.StartBook" names a book
// with no node under "Book" or a book description that does not read.
bool BookStartable();
// Returns 1, and starts nothing, when the book cannot start.
long Enter();
long Exit();
long Update(const float& dt);
long Render();
long MsgHandle(const InputMessage& msg);
long Error(const char* text, int code);
long Resize(int x, int y, int width, int height);
long PowerLow();
long SuspendApp();
long ResumeApp();
// "Debug.TraceLevel", when the configuration has it, becomes the trace level.
void ApplyTraceLevel();
}  // namespace Storyloom

// Registers the hooks above with the game manager's setters; CreateApp makes
// it the application object's init hook.
void appInitHook();

extern "C" CAppInterfacePtr CreateApp(void* parameter);
