// Removed once the dialog exists.
