// The desktop window backend (filled in by the window work).
