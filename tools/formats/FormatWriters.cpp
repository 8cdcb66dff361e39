// Placeholder; the format writers replace it.
