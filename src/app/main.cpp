/*
 * Hands the process's arguments to runApplication() and returns its exit code.
 */
#include "bootstrap/app_main.h"

int main(int argc, char** argv)
{
    return mofan::runApplication(argc, argv);
}
