// The yardstick for start-up cost: a minimal program that reads a file's lines
// into a vector of strings.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::cout << lines.size() << "\n";
  return 0;
}
