/* A program that only carries the launcher's resources, so the tests can read them as the
   launcher will have them without running anything elevated: it is loaded as data, never
   started. */
int main(void)
{
    return 0;
}
