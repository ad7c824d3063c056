#pragma once

// Error texts for result codes: a symbolic name and a one-line description.
// Codes nobody knows get a name built from the hexadecimal value.

#include "platform/win32.h"

const char* WINAPI DXGetErrorString(HRESULT hr);
const char* WINAPI DXGetErrorDescription(HRESULT hr);
