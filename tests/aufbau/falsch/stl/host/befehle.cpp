// SPDX-License-Identifier: MIT
// A plug-in source that reaches into the host runtime.
#include "lisp_schnittstelle.h"
#include "laufzeit.h"
