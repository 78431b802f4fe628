// The driver: start-up, command line, shut-down.
