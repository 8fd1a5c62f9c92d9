#include "StartUp.h"

int main(int argc, char *argv[])
{
    return runQuendra(argc, argv);
}
