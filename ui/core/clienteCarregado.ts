/** Settles once the backend client's module has run, whoever imported it. */
let avisar = () => {};
export const clienteCarregado = new Promise<void>((pronto) => {
  avisar = pronto;
});

export function avisarClienteCarregado(): void {
  avisar();
}
