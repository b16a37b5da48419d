// The application configuration file: the global settings page's values, the window name
// and the product names, read, saved back and reset.

#include "FuzzSupport.h"

#include "controller/AppConfig.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeInput(AppConfig::path(), QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    {
        AppConfig config;
        const QVariantList values = config.load();
        FUZZ_CHECK(values.size() <= 4096);
        config.name();
        config.productNames();
        // The page saves what it loaded: that must read back unchanged.
        config.save(values);
        FUZZ_CHECK(config.load() == values);
    }
    {
        AppConfig reread;
        const QVariantList values = reread.load();
        FUZZ_CHECK(values.size() <= 4096);
        FUZZ_CHECK(reread.reset());
        FUZZ_CHECK(!reread.load().isEmpty());
    }
    return 0;
}
