#pragma once

// The release, as "0.1": what --version prints for both programs.
const char* kervo_version();
