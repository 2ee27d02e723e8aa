// SPDX-License-Identifier: MIT
// The host runtime reaching into the plug-in by a relative path.
#include "../stl/host/befehle.cpp"
