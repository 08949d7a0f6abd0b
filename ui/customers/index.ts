// The customers feature as the rest of the page sees it: the directory, the data tab that the store
// settings mount (export and import), and the file-saving helpers.
export { ClientesTela } from './telas/ClientesTela';
export { BackupEImportacao } from './componentes/BackupEImportacao';
export { baixarArquivo } from './api/baixarArquivo';
export { montarCsv, dinheiro, type Celula } from './regras/montarCsv';
export { nomeDoArquivo } from './regras/arquivo';
