// Velmora: the clearing back-office client.
int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    return 0;
}
