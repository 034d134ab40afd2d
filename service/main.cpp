// quorvel-service: the reference web service of the Quorvel launcher.
#include "service/Cli.h"

#include <iostream>

int main(int argc, char **argv)
{
    return service::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
