// The host interface.
