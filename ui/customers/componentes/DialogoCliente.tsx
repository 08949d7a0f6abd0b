import { useEffect, useId, useState } from 'react';
import { traduzirErro } from '../../core/erros';
import { mascaraCpf, mascaraTelefone } from '../../core/formatacao';
import { atualizarCliente, criarCliente, lerCliente } from '../api/cliente';
import { Alerta, Botao, Campo, CampoTexto, Dialogo } from '../kit';
import { FORM_VAZIO, formDoCliente, validarCliente, type ErrosForm, type FormCliente } from '../regras/formularioCliente';

interface Props {
  /** "novo" creates; an id edits that customer. */
  alvo: 'novo' | string;
  onFechar: () => void;
  onSalvo: () => void;
}

/** Create or correct one customer. What was typed stays when the save fails. */
export function DialogoCliente({ alvo, onFechar, onSalvo }: Props) {
  const novo = alvo === 'novo';
  const idForm = useId();
  const idNome = useId();
  const [form, setForm] = useState<FormCliente>(FORM_VAZIO);
  const [erros, setErros] = useState<ErrosForm>({});
  const [erro, setErro] = useState<string | null>(null);
  const [carregando, setCarregando] = useState(!novo);
  const [salvando, setSalvando] = useState(false);

  // After the modal opened: showModal() itself puts the focus on the dialog's first button.
  useEffect(() => document.getElementById(idNome)?.focus(), [idNome]);

  useEffect(() => {
    if (novo) return;
    let vivo = true;
    lerCliente(alvo)
      .then((c) => vivo && setForm(formDoCliente(c)))
      .catch((e: unknown) => vivo && setErro(traduzirErro(e)))
      .finally(() => vivo && setCarregando(false));
    return () => {
      vivo = false;
    };
  }, [alvo, novo]);

  const mudar = (campo: keyof FormCliente, valor: string) => setForm((f) => ({ ...f, [campo]: valor }));

  async function salvar(e: React.FormEvent) {
    e.preventDefault();
    const validado = validarCliente(form);
    setErros(validado.ok ? {} : validado.erros);
    if (!validado.ok) return;
    setSalvando(true);
    setErro(null);
    try {
      if (novo) await criarCliente(validado.dados);
      else await atualizarCliente(alvo, validado.dados);
    } catch (falha) {
      setErro(traduzirErro(falha));
      setSalvando(false);
      return;
    }
    onSalvo();
  }

  return (
    <Dialogo
      aberto
      titulo={novo ? 'Novo cliente' : 'Editar cliente'}
      onFechar={onFechar}
      rodape={
        <>
          <Botao onClick={onFechar}>Cancelar</Botao>
          <Botao variante="primario" type="submit" form={idForm} disabled={salvando || carregando}>
            {salvando ? 'Salvando…' : 'Salvar'}
          </Botao>
        </>
      }
    >
      <form id={idForm} noValidate onSubmit={(e) => void salvar(e)} className="flex flex-col gap-3">
        {erro && <Alerta tom="erro">{erro}</Alerta>}
        <Campo rotulo="Nome" id={idNome} value={form.nome} erro={erros.nome} onChange={(e) => mudar('nome', e.target.value)} />
        <div className="grid grid-cols-2 gap-3">
          <Campo
            rotulo="Telefone"
            type="tel"
            inputMode="tel"
            dica="Não pode repetir na loja"
            value={form.telefone}
            erro={erros.telefone}
            onChange={(e) => setForm((f) => ({ ...f, telefone: mascaraTelefone(e.target.value), telefoneGuardado: null }))}
          />
          <Campo
            rotulo="CPF"
            inputMode="numeric"
            dica="Opcional"
            value={form.cpf}
            onChange={(e) => mudar('cpf', mascaraCpf(e.target.value))}
          />
        </div>
        <Campo rotulo="Endereço" dica="Opcional" value={form.endereco} onChange={(e) => mudar('endereco', e.target.value)} />
        <CampoTexto
          rotulo="Observação"
          rows={2}
          placeholder="Só a loja vê; não sai na página do cliente"
          value={form.observacao}
          onChange={(e) => mudar('observacao', e.target.value)}
        />
      </form>
    </Dialogo>
  );
}
