unsigned short a[32] = { 1, 2, /* c */ 3 };
