// The SDL backend arrives with the window toolkit.
