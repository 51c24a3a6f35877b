#pragma once

// The editor's entry point: runs until one of the ways out and returns the status of the one
// that returns.
int kervo_main();
