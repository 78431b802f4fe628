// The program's entry point; the driver (front/zav) does the work.
int main(int argc, char** argv) { return 0; }
