// SPDX-License-Identifier: MIT
// The host interface.
