#pragma once

// The upper library's function, for its own source and for the upward
// include of the fixture.
int HighValue();
