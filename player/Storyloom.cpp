// libStoryloom.so: the player's subsystems, linked from their static libraries.
