// A program that only carries a version resource (see VersionStub.rc.in).
int main() { return 0; }
