// velmora-bench-empty: the least a C++ program can do for the host, printing "{}", to set the
// plug-in's start-up against.
#include <iostream>

int main() {
  std::cout << "{}";
  return 0;
}
