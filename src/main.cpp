#include <iostream>

int main()
{
    std::cout << "Quarrowind" << std::endl;
    return 0;
}
