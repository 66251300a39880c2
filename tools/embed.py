"""Writes a C++ source whose one function returns the bytes of a file: embed.py FILE NAMESPACE::FUNCTION OUTPUT"""

import sys
from pathlib import Path


def main():
    file, qualified_name, output = sys.argv[1:]
    namespace, function = qualified_name.rsplit("::", 1)
    data = Path(file).read_bytes()
    lines = ("".join(f"\\x{byte:02x}" for byte in data[i : i + 32]) for i in range(0, len(data), 32))
    literal = "\n".join(f'"{line}"' for line in lines) or '""'
    Path(output).write_text(
        f'#include "platform/base/bytes.h"\n'
        f"namespace {namespace} {{\n"
        f"alignas(8) static const char k{function}[] =\n{literal};\n"
        f"ByteSpan {function}() {{ return AsBytes(k{function}, {len(data)}); }}\n"
        f"}}\n"
    )


if __name__ == "__main__":
    main()
