// Two openings of one body in the branches of a condition: the braces do not match.
#if defined(PROBE)
int open() {
#else
int open(int) {
#endif
  return 0;
}
