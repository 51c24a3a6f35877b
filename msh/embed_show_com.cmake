# Turns the assembled SHOW.COM (INPUT) into C++ source (OUTPUT) for kervo-msh com.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}"
     "#include \"msh/show_com.h\"\n"
     "namespace kervo::msh {\n"
     "const unsigned char kShowComTemplate[] = {${bytes}};\n"
     "const size_t kShowComTemplateSize = sizeof kShowComTemplate;\n"
     "}  // namespace kervo::msh\n")
