# Translation catalogues as ready tables: a small tool, built first (tools/catalogue_table.cc),
# reads the JSON catalogues of a folder and writes a C++ source of tables that the program reads
# in place, so that no run unpacks or parses a catalogue. The JSON files stay the source of truth.

# velmora_catalogues(TARGET HEADER NAMESPACE PREFIX DIR): compiles into TARGET the table of every
# *.all.json of DIR (relative to the source tree), each at the asset path PREFIX + its file name,
# as `NAMESPACE::Table()`, declared in HEADER.
function(velmora_catalogues target header namespace prefix dir)
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.all.json)
  list(SORT files)
  string(MAKE_C_IDENTIFIER "${target}" name)
  set(source ${CMAKE_BINARY_DIR}/catalogues/${name}.cc)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/catalogues)
  add_custom_command(
    OUTPUT ${source}
    COMMAND velmora-catalogue-table ${source} ${header} ${namespace} ${prefix} ${files}
    DEPENDS velmora-catalogue-table ${files}
    COMMENT "Writing the catalogue tables of ${dir}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()

velmora_catalogues(velmora_sdk sdk/resources/resources.h sdk::resources "i18n/resources/"
                   src/sdk/i18n/resources)
velmora_catalogues(velmora_plugin plugin/resources/resources.h plugin::resources
                   "plugin/i18n/resources/" src/plugin/i18n/resources)
