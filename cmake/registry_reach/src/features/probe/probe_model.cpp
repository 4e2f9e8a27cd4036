// A library file that takes what it needs as arguments.
int probeTotal(int a, int b) { return a + b; }
