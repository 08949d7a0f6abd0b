/** Performance marks the benchmark reads; harmless (and cheap) in normal use. */
export const MARCA_DADOS = 'ordens:dados';
/** The data read again compared with what is shown (what a reload that changed nothing costs once read). */
export const MARCA_COMPARADO = 'ordens:comparado';
/** A quiet reload found the board's fingerprint unchanged and read nothing more. */
export const MARCA_CONFERIDO = 'ordens:conferido';
export const MARCA_LISTA = 'ordens:lista';
export const MARCA_QUADRO = 'ordens:quadro';
export const MARCA_TECLA = 'ordens:tecla';
export const MARCA_BUSCA = 'ordens:busca';

export { marcar, marcarAposPintar } from '../../core/marcas';
