/** Performance marks the benchmark reads. */
export const MARCA_DADOS = 'estoque:dados';
/** The settled search timer fired (or a filter was switched): the list is asked for. */
export const MARCA_PEDIDO = 'estoque:pedido';
export const MARCA_LISTA = 'estoque:lista';
export const MARCA_EXTRATO = 'estoque:extrato';
export const MARCA_SERVICOS_DADOS = 'servicos:dados';
export const MARCA_SERVICOS_PEDIDO = 'servicos:pedido';
export const MARCA_SERVICOS_LISTA = 'servicos:lista';
