// SPDX-License-Identifier: MIT
// The runtime's own header, which a plug-in must not include.
